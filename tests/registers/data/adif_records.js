// Reads an ADIF file with adif-parser-ts (an independent parser) and prints
// what it found as JSON: the header's fields and each record's CALL and PFX.
//   node adif_records.js <file.adi>
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');
const parsed = AdifParser.parseAdi(fs.readFileSync(process.argv[2], 'latin1'));
const records = (parsed.records || []).map((r) => ({ call: r.call, pfx: r.pfx, mode: r.mode, freq: r.freq }));
process.stdout.write(JSON.stringify({ header: parsed.header || null, records }) + '\n');
