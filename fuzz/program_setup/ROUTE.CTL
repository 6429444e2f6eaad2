; routing
Route 2:5020/1 2:*
;Route 2:5020/3 2:5020/*
Hold 2:5020/3