// The four bars of a theme, as the plug-in draws them in the default scene, stay apart from each
// other and from the background box (taken as opaque) for the three common colour blindnesses:
// every pair at least 20 apart in CIEDE2000 under the simulations of Machado, Oliveira and
// Fernandes 2009 at severity 1, and without simulation. The simulation is culori's, applied as
// the paper does to linear RGB, and also as culori applies it, to the sRGB values. The default
// colours must fail, so that a simulation that sees nothing wrong is caught.
//
//   node colour_blind_test.mjs ZORVEX-PREVIEW THEME.ini
import { execFileSync } from 'node:child_process';
import { basename } from 'node:path';
import {
    clampRgb, converter, differenceCiede2000, filterDeficiencyDeuter, filterDeficiencyProt,
    filterDeficiencyTrit,
} from 'culori';

const least = 20;
const [preview, theme] = process.argv.slice(2);
if (!preview || !theme) {
    console.error('usage: node colour_blind_test.mjs ZORVEX-PREVIEW THEME.ini');
    process.exit(2);
}

const rgb = converter('rgb');
const lrgb = converter('lrgb');
const difference = differenceCiede2000();

// The background box and the four bars of the first frame, each as an opaque sRGB colour.
function drawnColours(flags) {
    const trace = execFileSync(preview, [...flags, '--trace'], { encoding: 'latin1' });
    const colourOf = (line) => {
        const argb = line.split(' ')[5];
        return rgb('#' + argb.slice(4));
    };
    const lines = trace.split('\n');
    const box = lines.find((line) => line.startsWith('DrawBox '));
    const bars = lines.filter((line) => line.startsWith('DrawBorderedBox '));
    if (!box || bars.length !== 4) {
        throw new Error(`${flags.join(' ')}: the frame lacks the box or one of the four bars`);
    }
    return { background: colourOf(box), orange: colourOf(bars[0]), blue: colourOf(bars[1]),
        red: colourOf(bars[2]), white: colourOf(bars[3]) };
}

// The paper's matrices work on linear RGB; culori's filters multiply whatever r, g and b they
// are handed, so linear values go in and come out as linear. What a matrix takes out of the
// screen's gamut is clipped to it, as a screen would show it.
const inLinearRgb = (filter) => (colour) => {
    const linear = lrgb(colour);
    const seen = filter({ mode: 'rgb', r: linear.r, g: linear.g, b: linear.b });
    return clampRgb(rgb({ mode: 'lrgb', r: seen.r, g: seen.g, b: seen.b }));
};
const onSrgb = (filter) => (colour) => clampRgb(filter(colour));
const deficiencies = [
    ['protanopia', filterDeficiencyProt(1)],
    ['deuteranopia', filterDeficiencyDeuter(1)],
    ['tritanopia', filterDeficiencyTrit(1)],
];
const simulations = {
    'linear RGB': [['no simulation', (colour) => colour],
        ...deficiencies.map(([name, filter]) => [name, inLinearRgb(filter)])],
    'sRGB values': deficiencies.map(([name, filter]) => [name, onSrgb(filter)]),
};

// Under each simulation, the pair of the drawn colours that lies nearest.
function nearestPairs(colours, list) {
    const names = ['orange', 'blue', 'red', 'white', 'background'];
    return list.map(([simulation, see]) => {
        let nearest = { simulation, difference: Infinity };
        for (let i = 0; i < 4; i++) {
            for (let j = i + 1; j < names.length; j++) {
                const apart = difference(see(colours[names[i]]), see(colours[names[j]]));
                if (apart < nearest.difference) {
                    nearest = { simulation, difference: apart, pair: `${names[i]} and ${names[j]}` };
                }
            }
        }
        return nearest;
    });
}

const report = (rows) => rows.map((row) =>
    `${row.simulation} ${row.difference.toFixed(1)} (${row.pair})`).join(', ');

let failed = false;
const themed = drawnColours(['--config', theme]);
for (const [how, list] of Object.entries(simulations)) {
    const rows = nearestPairs(themed, list);
    console.log(`${basename(theme)}: smallest CIEDE2000 difference, Machado 2009 on ${how}: ` +
        report(rows));
    for (const row of rows.filter((row) => row.difference < least)) {
        console.log(`FAIL: ${basename(theme)}: ${row.pair} are ${row.difference.toFixed(1)} ` +
            `apart under ${row.simulation}, below ${least}`);
        failed = true;
    }
}
const defaults = nearestPairs(drawnColours([]), simulations['linear RGB']);
console.log(`the default colours: ${report(defaults)}`);
if (defaults.every((row) => row.difference >= least)) {
    console.log(`FAIL: the default colours pass; the simulation tells nothing apart`);
    failed = true;
}
console.log(failed ? '0 passed, 1 failed' : '1 passed, 0 failed');
process.exit(failed ? 1 : 0);
