;------------------------------------------------------------------------------
;  T-MAIL.CTL  -  set-up of the demonstration node 2:5020/9999 and its point
;  Written for MORVANTE's demo: every name, number and password is made up.
;  Lines that begin with ";" are comments; ";=== Name ===" lines start the
;  sections that MORVANTE offers in its section menu.
;------------------------------------------------------------------------------
;
;=== System ===================================================================
Address         2:5020/9999.0@fidonet       ; main address
Address         2:5020/9999.1@fidonet       ; the sysop's own point
Address         2:5020/9999.2@fidonet       ; a second point for tests
;Address        2:5020/9998.0@fidonet       ; the old node number, gone since spring
Address         46:1/999@demonet            ; the othernet for friends
SysOp           Ivan Demo
Station         Demo Station
Place           Moscow, Russia
Phone           7-095-000-0000
Flags           XA,V34,V42B,CM,ZYX
;Flags          XA,V32B,V42B
TimeZone        +3
MailHour        03:00-04:00
NodeListDir     C:\FIDO\NODELIST\
NodeList        NODELIST.*
NodeList        PNT5020.*
;NodeList       R50_PNT.*
;
;=== Modem and line ===========================================================
Modem           MODEM.CTL                   ; the modem's strings live there
Port            1
PortBase        3F8
PortIrq         4
;Port           2
;PortBase       2F8
;PortIrq        3
Speed           57600
;Speed          38400
;Speed          19200
LockSpeed       Yes
MinSpeed        2400
Fifo            14
CarrierDetect   Yes
HardwareFlow    Yes
DropDTR         Yes
InitInterval    600
DialTimeout     60
AnswerDelay     2
RingCount       2
;RingCount      1
ModemAnswer     Auto
DialRetries     20
RedialDelay	30
BusyDelay	120
;
;=== Paths ====================================================================
NetMail         C:\FIDO\NETMAIL\
Inbound         C:\FIDO\INBOUND\
KnownInbound    C:\FIDO\INBOUND\KNOWN\
ProtInbound     C:\FIDO\INBOUND\PROT\
TempInbound     C:\FIDO\INBOUND\TEMP\
Outbound        C:\FIDO\OUTBOUND\
SwapDir         C:\TEMP\
LogFile         C:\FIDO\LOG\T-MAIL.LOG
HistoryFile     C:\FIDO\LOG\HISTORY.DAT
StatFile        C:\FIDO\LOG\T-MAIL.STA
;LogFile        D:\LOG\T-MAIL.LOG
Semaphores      C:\FIDO\FLAGS\
MailFlag        C:\FIDO\FLAGS\MAIL.IN
FileFlag        C:\FIDO\FLAGS\FILE.IN
ExitFlag        C:\FIDO\FLAGS\EXIT.NOW
;
;=== Logging ==================================================================
LogLevel        5
;LogLevel       9                           ; everything, for a bad line
LogBuffer       4096
LogSessions     Yes
LogFreqs        Yes
LogCps          Yes
LogModem        No
;LogModem       Yes
ScreenLog       Yes
;
;=== Sessions and protocols ===================================================
EMSI            Yes
EMSIHandshake   Full
WaZOO           Yes
FTS-0001        Yes
Hydra           Yes
HydraOptions    XONXOFF,TELENET
;HydraOptions   XONXOFF
Janus           No
ZedZap          Yes
ZModem          Yes
ZModem8K        Yes
DirectZap       No
BlockSize       8192
MinCps          40
;MinCps         0                           ; never hang up on a slow line
SessionLimit    30
InSessionLimit  45
IdleTimeout     120
CallerId        Yes
RejectUnlisted  No
KillEmptyBundles Yes
KillBadPkt      No
TrafficLimit    8000
;
;=== Passwords and security ===================================================
Security        SECURITY.CTL                ; session passwords and rights
SubstList       SUBST.LST                   ; phones and hours of other nodes
AllowUnsecure   Yes
UnsecureFreqs   Yes
SecureOnly      No
;SecureOnly     Yes
PasswordCase    Ignore
KnownPassword   Yes
ProtPassword    Yes
;
;=== File requests ============================================================
Freq_Dir        FREQ.DIR                    ; the folders callers may request from
Freq_Ndx        FREQ.NDX                    ; the index built nightly
Freq_Policy     POLICY.CTL                  ; who may take how much, and when
Freq_Limit      2000
;Freq_Limit     500
Freq_Time       20
Freq_Files      30
Freq_MinSpeed   9600
Freq_Hours      00:00-07:00
;Freq_Hours     All
Freq_About      C:\FIDO\FREQ\ABOUT.TXT
Freq_Files_Bbs  Yes
Freq_Magic      FILES     C:\FIDO\FREQ\FILES.ZIP
Freq_Magic      NODELIST  C:\FIDO\NODELIST\NODELIST.ZIP
Freq_Magic      PNTLIST   C:\FIDO\NODELIST\PNT5020.ZIP
;Freq_Magic     SOFT      C:\FIDO\FREQ\SOFT.LST
Freq_Report     Yes
;
;=== Events ===================================================================
; The day plan itself is in EVENTS.CTL; these say what the events may do.
EventFile       EVENTS.CTL
ZMHOnly         No
PollDelay       30
PollTries       5
;PollTries      10
CrashOnly       No
HoldOnly        No
ImmediateMail   Yes
NoPickup        No
ExitOnMail      Yes
ExitErrorLevel  100
MailErrorLevel  110
FileErrorLevel  120
;FaxErrorLevel  130
;
;=== Routing and includes =====================================================
; Routing tables come from separate files, one per network.
include route.ctl
include othernet.ctl
;include old.ctl
DefaultRoute    2:5020/1
RouteHubs       Yes
DirectNetMail   Yes
;
;=== Sounds ===================================================================
;SoundOf <event> <repeat> and up to ten records: start Hz, step Hz, ms, tones
SoundOf Call    1  400 100 80 4
SoundOf Connect 1  600 200 60 3
SoundOf Session 1  1200 -150 80 3
SoundOf Mail    2  1000 0 50 1 1300 0 50 1 1600 0 120 1
SoundOf File    1  800 100 60 5
;SoundOf Error  1  300 0 400 1
SoundOf Error   1  400 -50 150 3
SoundOf Freq    3  600 0 80 1 900 0 80 1
;SoundOf Ring   5  1200 0 30 1 1000 0 30 1
Sound           Yes
QuietHours      23:00-08:00
;
;=== Screen ===================================================================
Colors          Default
;Colors         Mono
StatusLine      Yes
Clock           Yes
BlankTime       300
;BlankTime      0
ShowCps         Yes
ShowPassword    No
Keyboard        Russian
;Keyboard       US
;
;=== Outbound handling ========================================================
BundleSize      512
ArcMailSize     1024
HoldBundles     No
KillSent        Yes
TruncSent       No
MaxMsgSize      65535
OutboundCheck   60
;OutboundCheck  30
FlavourOrder    Immediate,Crash,Direct,Normal,Hold
BusyFlags       Yes
BusyTimeout     120
CrashRecovery   Yes
;
;=== Fax and voice ============================================================
;FaxInbound     C:\FIDO\FAX\
;FaxProgram     C:\FAX\RECEIVE.EXE
Fax             No
Voice           No
;VoiceGreeting  C:\FIDO\VOICE\HELLO.VOC
;
;=== Nodes with their own rules ===============================================
; One line per node: address, then what differs for it.
Node 2:5020/1       Hub       Hydra,Crash       ; the hub, always first
Node 2:5020/100     Neighbour ZedZap            ; a neighbour over the river
Node 2:5020/101     Neighbour ZedZap,NoFreq
;Node 2:5020/102    Neighbour ZedZap            ; closed last year
Node 2:5020/9999.1  Point     Hydra,Hold
Node 2:5020/9999.2  Point     ZModem,Hold
Node 46:1/1         Hub       ZedZap
;
;=== Dialing translation ======================================================
; What the nodelist says, what the modem dials.
Translate 7-095-  ""
Translate 7-       8W
Translate 380-     8W10380
Translate 375-     8W10375
;Translate 49-     8W1049
Translate ""       8W10
DialPrefix	ATDP
DialSuffix	|
;
;=== Notes ====================================================================
; The flags were kept on one line of 312 characters, an old habit; the mailer reads 254 at most, so they are on two lines now (morvante --check finds such lines).
;Flags XA,V34,V42B,CM,ZYX,V32T,VFC,U,ENC,NC,XX,MO,LO,IBN:demo.example:24554,IFC:demo.example:60179,ITN:demo.example:23,IVM:demo.example:3141,INA:demo.example
;Flags IP,U,PING,TRACE,ICM,XP,XR,XW,XC,XX,V32,V32B,V42,V42B,MNP,H96,HST,H14,H16,MAX,PEP,CSP,ZYX,VFC,V32T,V34,V90C,V90S,X2C,X2S,Z19,GUUCP,ZMH,UISDNA,UISDNB,UISDNC
;
;=== Poll plan ================================================================
; Hour  Node           Flavour   Comment
Poll 00:00  2:5020/1       Crash     ; night run
Poll 01:00  2:5020/100     Normal    ; night run
Poll 02:00  46:1/1         Direct    ; night run
;Poll 03:00  2:5020/1       Crash     ; night run
Poll 04:00  2:5020/100     Normal    ; night run
Poll 05:00  46:1/1         Direct    ; night run
Poll 06:00  2:5020/1       Crash     ; day
;Poll 07:00  2:5020/100     Normal    ; day
Poll 08:00  46:1/1         Direct    ; day
Poll 09:00  2:5020/1       Crash     ; day
Poll 10:00  2:5020/100     Normal    ; day
;Poll 11:00  46:1/1         Direct    ; day
Poll 12:00  2:5020/1       Crash     ; day
Poll 13:00  2:5020/100     Normal    ; day
Poll 14:00  46:1/1         Direct    ; day
;Poll 15:00  2:5020/1       Crash     ; day
Poll 16:00  2:5020/100     Normal    ; day
Poll 17:00  46:1/1         Direct    ; day
Poll 18:00  2:5020/1       Crash     ; evening
;Poll 19:00  2:5020/100     Normal    ; evening
Poll 20:00  46:1/1         Direct    ; evening
Poll 21:00  2:5020/1       Crash     ; evening
Poll 22:00  2:5020/100     Normal    ; evening
;Poll 23:00  46:1/1         Direct    ; evening
;
;=== Areas we pass on =========================================================
; Echo areas the node tosses for its points; the tosser reads this list too.
Area R50.SYSOP          2:5020/1 2:5020/9999.1
Area R50.GENERAL        2:5020/1 2:5020/9999.1
Area SU.GENERAL         2:5020/1 2:5020/9999.1
Area RU.FIDONET         2:5020/1 2:5020/9999.1
;Area RU.HARDWARE        2:5020/1 2:5020/9999.1
Area RU.LINUX           2:5020/1 2:5020/9999.1
Area RU.MODEM           2:5020/1 2:5020/9999.1
Area SU.FTN.DEVELOP     2:5020/1 2:5020/9999.1
Area RU.GOLDED          2:5020/1 2:5020/9999.1
;Area RU.T-MAIL          2:5020/1 2:5020/9999.1
Area N5020.SYSOP        2:5020/1 2:5020/9999.1
Area N5020.LOCAL        2:5020/1 2:5020/9999.1
Area RU.ANEKDOT         2:5020/1 2:5020/9999.1
Area SU.BOOKS           2:5020/1 2:5020/9999.1
;Area RU.PHOTO           2:5020/1 2:5020/9999.1
Area RU.RADIO           2:5020/1 2:5020/9999.1
Area RU.TRAVEL          2:5020/1 2:5020/9999.1
Area SU.CHESS           2:5020/1 2:5020/9999.1
Area RU.MUSIC           2:5020/1 2:5020/9999.1
;Area RU.COMPRESS        2:5020/1 2:5020/9999.1
Area SU.OS2             2:5020/1 2:5020/9999.1
Area RU.DOS             2:5020/1 2:5020/9999.1
Area RU.WINDOWS         2:5020/1 2:5020/9999.1
Area RU.UNIX            2:5020/1 2:5020/9999.1
;Area SU.HARDW.PC        2:5020/1 2:5020/9999.1
Area RU.NEWS            2:5020/1 2:5020/9999.1
Area RU.SCIENCE         2:5020/1 2:5020/9999.1
Area SU.KNIGHT          2:5020/1 2:5020/9999.1
Area RU.HUMOR           2:5020/1 2:5020/9999.1
;Area RU.CINEMA          2:5020/1 2:5020/9999.1
;
;=== End ======================================================================
; Nothing follows. MORVANTE writes this file back with CR LF line ends.
