// The reference decoder (@mapbox/vector-tile on pbf) reading every San Francisco tile with all
// geometries and properties loaded: one JSON line per tile, {"tile", "decode_us"} (the median of
// timed batches, in microseconds per decode).
//   node bench/node/decode_bench.js [TILE_FOLDER]
// (A CommonJS script: the decoder packages are ES modules, so they are imported dynamically.)
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');
const folder =
    process.argv[2] || path.join(root, 'node_modules/@mapbox/mvt-fixtures/real-world/sanfrancisco');

let sink = 0;
let PbfReader;
let VectorTile;

function decodeAll(bytes) {
    const tile = new VectorTile(new PbfReader(bytes));
    for (const layer of Object.values(tile.layers)) {
        for (let i = 0; i < layer.length; i++) {
            const feature = layer.feature(i);  // reads the id, type and properties
            sink += feature.loadGeometry().length + Object.keys(feature.properties).length;
        }
    }
}

function timeBatch(bytes, n) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < n; i++) decodeAll(bytes);
    return Number(process.hrtime.bigint() - start) / 1000 / n;  // microseconds per decode
}

async function main() {
    ({PbfReader} = await import('pbf'));
    ({VectorTile} = await import('@mapbox/vector-tile'));
    for (let x = 5237; x <= 5239; x++) {
        for (let y = 12665; y <= 12667; y++) {
            const bytes = fs.readFileSync(path.join(folder, `15-${x}-${y}.mvt`));
            timeBatch(bytes, 50);  // let the JIT settle
            const batches = [];
            for (let b = 0; b < 15; b++) batches.push(timeBatch(bytes, 20));
            batches.sort((a, b) => a - b);
            const median = batches[batches.length >> 1];
            console.log(JSON.stringify({tile: `${x}-${y}-15`, decode_us: median}));
        }
    }
    if (sink < 0) console.log(sink);
}

main();
