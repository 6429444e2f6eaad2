;=== Modem strings ============================================================
Init            ATZ|
Init2           AT&F&C1&D2S0=0|
;Init2          AT&F&C1&D2|
Dial            ATDP
;Dial           ATDT
Answer          ATA|
Hangup          ~~~+++~~~ATH0|
;Hangup		ATH0|
Offhook         ATH1|
;=== Modem answers ============================================================
Connect         CONNECT
Busy            BUSY
NoCarrier       NO CARRIER
NoDialtone      NO DIAL
Ring            RING
Ok              OK
