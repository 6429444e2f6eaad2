;=== Terminal names of nodes ==================================================
2:5020/1        Hub
2:5020/100      Neighbour
2:5020/101      Neighbour across the river
;2:5020/102     Closed
46:1/1          Othernet hub
