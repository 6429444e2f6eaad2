;=== Night ===
Event 03:00-04:00 Mail
;=== Day ===
Event 08:00-20:00 NoFreq
;Event 12:00-13:00 Lunch
;=== Weekend ===
Event Sat 00:00-23:59 Open
;=== End ===