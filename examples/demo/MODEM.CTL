;=== Modem strings =============================================================
Init            ATZ|
Init2           AT&F&C1&D2|
Dial            ATDP
;Dial           ATDT
Hangup          ~~~+++~~~ATH0|
;Hangup		ATH0|
