;=== Events ====================================================================
; Day    Start  End    Flags
All      00:00  04:00  ZMH,Poll
All      04:00  23:59  Mail
;Sat     10:00  12:00  Maintenance
