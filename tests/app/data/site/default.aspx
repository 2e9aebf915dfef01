<!DOCTYPE html>
<html><head><title>Loopback page</title></head>
<body><h1>Seventy-three from the loopback site</h1><p>G3ABC operates from IO91.</p></body></html>
