; the othernet
Address 46:1/999@demonet
;Address 46:1/998@demonet