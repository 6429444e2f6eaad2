; terminal
Baud 9600