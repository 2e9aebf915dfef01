// Reads or writes an ADIF file with adif-parser-ts, the independent parser the
// round-trip test checks our files against.
//   node adif_roundtrip.js read <file.adi>            -> the parsed file as JSON on stdout
//   node adif_roundtrip.js format <in.adi> <out.adi>  -> the file parsed and formatted again
const fs = require('fs');
const { AdifParser, AdifFormatter } = require('adif-parser-ts');
const [mode, input, output] = process.argv.slice(2);
const parsed = AdifParser.parseAdi(fs.readFileSync(input, 'latin1'));
if (mode === 'read') {
  process.stdout.write(JSON.stringify(parsed));
} else {
  fs.writeFileSync(output, AdifFormatter.formatAdi(parsed), 'latin1');
}
