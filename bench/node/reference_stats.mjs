// Per-layer counts of one tile as the reference decoder (@mapbox/vector-tile) reads it, in the
// shape of `dinoroam-tile stats`: {"layers": {NAME: {features, points, lines, polygons,
// vertices}}}. Vertices are MoveTo and LineTo points: the reference repeats each ring's first
// point when it closes, which is taken off again here.
//   node bench/node/reference_stats.mjs TILE.mvt
import fs from 'node:fs';
import {PbfReader} from 'pbf';
import {VectorTile} from '@mapbox/vector-tile';

const tile = new VectorTile(new PbfReader(fs.readFileSync(process.argv[2])));
const layers = {};
for (const [name, layer] of Object.entries(tile.layers)) {
    const counts = {features: layer.length, points: 0, lines: 0, polygons: 0, vertices: 0};
    for (let i = 0; i < layer.length; i++) {
        const feature = layer.feature(i);
        const parts = feature.loadGeometry();
        if (feature.type === 1) counts.points++;
        if (feature.type === 2) counts.lines++;
        if (feature.type === 3) counts.polygons++;
        for (const part of parts) counts.vertices += part.length - (feature.type === 3 ? 1 : 0);
    }
    layers[name] = counts;
}
console.log(JSON.stringify({layers}));
