// Reads an ADIF file with adif-parser-ts (an independent parser) and prints one
// line per record: CALL QSO_DATE BAND MODE DXCC, joined by "|".
//   node adif_slots.js <file.adi>
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');
const parsed = AdifParser.parseAdi(fs.readFileSync(process.argv[2], 'latin1'));
const lines = (parsed.records || []).map((r) => [r.call, r.qso_date, r.band, r.mode, r.dxcc].join(' '));
process.stdout.write(lines.join('|') + '\n');
