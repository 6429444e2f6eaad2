;------------------------------------------------------------------
;  T-MAIL.CTL of a small test node: every name and number made up
;------------------------------------------------------------------
;=== System =======================================================
Address         2:5020/9999.0@fidonet
Address         2:5020/9999.1@fidonet
;Address        2:5020/9998.0@fidonet
SysOp           Ivan Test
Station	Test Station
;=== Modem and line ===============================================
Modem           MODEM.CTL                   ; the modem strings
Port            1
;Port           2
Speed           57600
ModemAnswer     Auto
;=== Security =====================================================
Security        SECURITY.CTL
Freq_Dir        FREQ.DIR
SubstList       SUBST.LST
;=== Routing and includes =========================================
include ROUTE.CTL
include NET\OTHERNET.CTL
;include OLD.CTL
;=== Sounds =======================================================
SoundOf Call    1  400 100 80 4
SoundOf Mail    2  1000 0 50 1 1300 0 50 1
;SoundOf Error  1  300 0 400 1
;=== Notes ========================================================
Comment word00 word01 word02 word03 word04 word05 word06 word07 word08 word09 word10 word11 word12 word13 word14 word15 word16 word17 word18 word19 word20 word21 word22 word23 word24 word25 word26 word27 word28 word29 word30 word31 word32 word33 word34 word35 word36 word37 word38 word39 word40 word41 word42 word43 word44
;=== End ==========================================================