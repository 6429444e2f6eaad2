;=== Modem strings ===
Init            ATZ|
;Init2          AT&F|
Dial            ATDP
Speed           57600
ModemAnswer     Auto