;=== Analog lines =============================================================
Line1           Tone
;Line1          Pulse
Line1Prefix     9W
Line1Hours      All
