;=== Events ===================================================================
; Day    Start  End    Behaviour
All      00:00  03:00  Mail,Freq
All      03:00  04:00  ZMH,Poll
All      04:00  07:00  Mail,Freq
Mon-Fri  07:00  23:00  Mail,NoFreq
Sat-Sun  07:00  23:00  Mail,Freq
All      23:00  23:59  Mail,Freq
;Sat     10:00  12:00  Maintenance
;=== Exits ====================================================================
All      05:30  05:35  Exit 50             ; nightly packing
;Sun     06:00  06:10  Exit 60             ; weekly nodelist
