;=============================================================================
;  T-MAIL.CTL  -  demonstration set-up of the node 2:5020/9999
;  Written for MORVANTE's own demo: every name and number here is made up.
;=============================================================================
;
;=== System ===================================================================
Address         2:5020/9999.0@fidonet       ; main address
Address         2:5020/9999.1@fidonet       ; point for the sysop
SysOp           Ivan Demo
Station         Demo Station
Place           Moscow, Russia
Phone           7-095-000-0000
Flags           XA,V34,CM
;
;=== Modem ====================================================================
Modem           MODEM.CTL                   ; modem strings live here
Port            1
Speed           57600
;Speed          38400
LockSpeed       Yes
;
;=== Paths ====================================================================
NetMail         C:\FIDO\NETMAIL\
Inbound         C:\FIDO\INBOUND\
Outbound        C:\FIDO\OUTBOUND\
LogFile         C:\FIDO\LOG\T-MAIL.LOG
;
;=== File requests ============================================================
Freq_Dir        FREQ.DIR
Freq_Ndx        FREQ.NDX
Freq_Policy     POLICY.CTL
;Freq_Limit     2000
;
;=== Security =================================================================
Security        SECURITY.CTL
SubstList       SUBST.LST
;
;=== Sounds ===================================================================
SoundOf Call    523 100 659 100 784 200
SoundOf Session 784 80 659 80 523 160
;SoundOf Error  220 400
;
;=== Includes =================================================================
include route.ctl
;include old.ctl
