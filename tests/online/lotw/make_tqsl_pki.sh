#!/bin/sh
# make_tqsl_pki.sh <TQSLDIR>: a throw-away certificate chain for G4ABC in a
# TQSL data folder, made with openssl for the tests: a root, an authority it
# signed, and the callsign certificate the authority signed (call G4ABC, QSOs
# from 1945-11-01 to 2035-12-31, DXCC entity 223), with its key pair in
# keys/G4ABC as TQSL keeps it. Nothing of it is trusted anywhere else.
set -e
D="$1"; W="$(mktemp -d)"; trap 'rm -rf "$W"' EXIT
mkdir -p "$D/certs" "$D/keys"; cd "$W"
cat > ext.cnf <<'X'
[ca]
basicConstraints=critical,CA:TRUE
keyUsage=critical,keyCertSign,cRLSign
subjectKeyIdentifier=hash
[user]
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid
1.3.6.1.4.1.12348.1.2=DER:31:39:34:35:2d:31:31:2d:30:31
1.3.6.1.4.1.12348.1.3=DER:32:30:33:35:2d:31:32:2d:33:31
1.3.6.1.4.1.12348.1.4=DER:32:32:33
X
openssl req -x509 -newkey rsa:2048 -nodes -keyout root.key -out root.pem -days 3650 -subj "/O=Test Root/OU=Logbook of the World" -extensions ca -config ext.cnf 2>/dev/null || \
openssl req -x509 -newkey rsa:2048 -nodes -keyout root.key -out root.pem -days 3650 -subj "/O=Test Root/OU=Logbook of the World" -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
openssl req -newkey rsa:2048 -nodes -keyout ca.key -out ca.csr -subj "/O=Test Authority/OU=Logbook of the World" 2>/dev/null
openssl x509 -req -in ca.csr -CA root.pem -CAkey root.key -CAcreateserial -out ca.pem -days 3650 -extfile ext.cnf -extensions ca 2>/dev/null
cat > user.cnf <<'X'
oid_section = new_oids
[new_oids]
AROcallsign = 1.3.6.1.4.1.12348.1.1
[req]
distinguished_name = dn
prompt = no
[dn]
AROcallsign = G4ABC
X
openssl req -newkey rsa:2048 -nodes -keyout user.key -out user.csr -config user.cnf 2>/dev/null
openssl x509 -req -in user.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out user.pem -days 3650 -extfile ext.cnf -extensions user 2>/dev/null
openssl pkey -in user.key -pubout -out user.pub
cp root.pem "$D/certs/root"; cp ca.pem "$D/certs/authorities"; cp user.pem "$D/certs/user"
PRIV=$(cat user.key); PUB=$(cat user.pub)
printf '<CALLSIGN:5>G4ABC<PUBLIC_KEY:%d>%s<PRIVATE_KEY:%d>%s<eor>\n' "$(printf '%s' "$PUB" | wc -c)" "$PUB" "$(printf '%s' "$PRIV" | wc -c)" "$PRIV" > "$D/keys/G4ABC"
