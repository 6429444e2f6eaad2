;=== Request policy ===========================================================
; Who        Files  KBytes  Minutes
Listed       30     2000    20
Unlisted     5      500     5
Password     100    10000   60
;Unlisted    0      0       0         ; no requests from strangers
