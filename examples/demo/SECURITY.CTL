;=== Session passwords ========================================================
; Address            Password   Rights
2:5020/1             HUBPASS    Mail,Files,Freq
2:5020/100           NEIGHBOR   Mail,Freq
2:5020/9999.1        POINT1     Mail,Files,Freq
2:5020/9999.2        POINT2     Mail
;2:5020/102          OLDPASS    Mail
