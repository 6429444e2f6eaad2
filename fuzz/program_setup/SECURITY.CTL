; passwords of the links
2:5020/1        SECRET1
;2:5020/2       OLDPASS
2:5020/3        SECRET3