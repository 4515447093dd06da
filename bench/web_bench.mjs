// The game in headless Chromium beside the desktop build, in one run (bash scripts/web.sh first,
// and the desktop build's bench/desktop_frames): the CPU time of a frame of every shipped scene at
// 1280x800 and 1920x1080 in both of SDL's renderers in the page (WebGL and the canvas software
// path) and in the desktop's software renderer; the first frame after a cold load from the local
// server; the bytes the page transfers as served (gzip); the page's memory after a visit to every
// scene; the frames over the frame budget through menu -> Loading -> every scene and a turn of the
// tablet, with the page's decoder workers and without (?decoder=page). Medians. Writes
// build-web/bench.json and prints a table.
// Usage: node bench/web_bench.mjs [frames]    (default 180 timed frames per case)
import {execFileSync} from "node:child_process";
import {writeFileSync} from "node:fs";
import {join} from "node:path";
import {GamePage, launch, overBudget, root, serve, site, tour} from "../tests/web/lib.mjs";

const frames = Number(process.argv[2] || 180);
const sizes = [[1280, 800], [1920, 1080]];
const renderers = ["opengles2", "software"];
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const p95 = (a) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.floor(s.length * 0.95)] : NaN; };

// --- the desktop
const desktop = execFileSync(join(root, "build/bench/desktop_frames"), [String(frames), ...sizes.map((s) => s.join("x"))],
  {stdio: ["ignore", "pipe", "ignore"]}).toString().trim().split("\n").map((l) => JSON.parse(l));
const scenes = [...new Set(desktop.map((d) => d.scene))];

const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch();
const result = {frames, desktop, web: [], tours: [], coldLoad: [], transfer: null, memory: null};

async function page(w, h) {
  const context = await browser.newContext({viewport: {width: w, height: h}, hasTouch: true, deviceScaleFactor: 1});
  return {context, game: await GamePage.open(context)};
}

try {
  // --- frame times in the page
  for (const renderer of renderers) {
    for (const [w, h] of sizes) {
      for (const scene of scenes) {
        const {context, game} = await page(w, h);
        await game.page.goto(`${url}?scene=${encodeURIComponent(scene)}&renderer=${renderer}`);
        await game.until("the first frame", async () => (await game.info())?.frames > 0, 30000);
        await game.frames(60);
        await game.page.evaluate(() => window.playhouse.frameTimes());  // the settling frames go
        await game.frames(frames);
        const times = await game.page.evaluate(() => window.playhouse.frameTimes());
        const ms = times.cpu.slice(0, frames);
        const info = await game.info();
        result.web.push({scene, width: w, height: h, renderer: info.renderer, medianMs: median(ms), p95Ms: p95(ms),
          maxMs: Math.max(...ms), intervalMs: median(times.interval.slice(1, frames))});
        await context.close();
      }
    }
  }
  // --- frames through menu -> Loading -> every scene, and a turn of the tablet, with the
  // pictures decoded by the page's workers and (as before them) on the page's main thread, at a
  // tablet's 1280x800 at one and two device pixels a CSS pixel
  const tourScenes = [...scenes.filter((s) => s !== "Loading" && s !== "1.MainMenu"), "1.MainMenu"];
  for (const scale of [1, 2]) {
    for (const decoder of ["workers", "page"]) {
      const context = await browser.newContext({viewport: {width: 1280, height: 800}, hasTouch: true, deviceScaleFactor: scale});
      const game = await GamePage.open(context);
      await game.page.goto(url + (decoder === "page" ? "?decoder=page" : ""));
      await game.until("the first frame", async () => (await game.info())?.frames > 0, 30000);
      await game.frames(60);
      const frames = await tour(game, tourScenes, 120);
      await game.page.evaluate(() => window.playhouse.frameTimes());
      for (const [w, h] of [[800, 1280], [1280, 800]]) {
        await game.page.setViewportSize({width: w, height: h});
        await game.frames(90);
      }
      const turn = await game.page.evaluate(() => window.playhouse.frameTimes());
      const turned = turn.cpu.map((cpu, i) => ({scene: "turn", cpu, upload: turn.upload[i], interval: turn.interval[i]}));
      result.tours.push({scale, decoder, frames, over: overBudget(frames, 16.7), turnOver: overBudget(turned, 16.7),
        turnMax: Math.max(...turned.map((f) => f.cpu))});
      await context.close();
    }
  }
  // --- cold loads: a new profile each time (no cache, no service worker)
  for (let i = 0; i < 5; ++i) {
    const {context, game} = await page(1280, 800);
    const sizes = [];
    game.page.on("requestfinished", async (r) => { const s = await r.sizes().catch(() => null); if (s) sizes.push([r.url(), s.responseBodySize + s.responseHeadersSize]); });
    await game.page.goto(url);
    await game.until("the first frame", async () => (await game.info())?.frames > 0, 30000);
    result.coldLoad.push((await game.info()).firstFrameMs);
    if (i === 0) {
      await game.frames(30);
      result.transfer = {bytes: sizes.reduce((n, s) => n + s[1], 0), files: sizes};
    }
    await context.close();
  }
  // --- memory after every scene, in one page
  {
    const {context, game} = await page(1280, 800);
    await game.page.goto(url);
    await game.until("the first frame", async () => (await game.info())?.frames > 0, 30000);
    for (const scene of scenes) {
      await game.page.evaluate((s) => Module._playhouse_goto(Module.allocateUTF8(s)), scene);
      await game.untilScene(scene);
      await game.frames(120);
    }
    await game.page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
    const metrics = Object.fromEntries((await game.cdp.send("Performance.enable").then(() => game.cdp.send("Performance.getMetrics"))).metrics.map((m) => [m.name, m.value]));
    const wasm = await game.page.evaluate(() => HEAP8.length);
    result.memory = {wasmHeapBytes: wasm, jsHeapUsedBytes: metrics.JSHeapUsedSize, jsHeapTotalBytes: metrics.JSHeapTotalSize,
      totalBytes: wasm + metrics.JSHeapTotalSize};
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

writeFileSync(join(root, "build-web/bench.json"), JSON.stringify(result, null, 1));
const mb = (b) => (b / 1048576).toFixed(1) + " MB";
console.log(`frame CPU time, median ms (p95) over ${frames} frames`);
console.log("scene            size       desktop sw    web WebGL      web software   (frame interval WebGL / software)");
for (const [w, h] of sizes) {
  for (const scene of scenes) {
    const d = desktop.find((x) => x.scene === scene && x.width === w);
    const g = result.web.find((x) => x.scene === scene && x.width === w && x.renderer === "opengles2");
    const s = result.web.find((x) => x.scene === scene && x.width === w && x.renderer === "software");
    const f = (x) => x ? `${x.medianMs.toFixed(2)} (${x.p95Ms.toFixed(2)})` : "-";
    console.log(`${scene.padEnd(16)} ${(w + "x" + h).padEnd(10)} ${f(d).padEnd(13)} ${f(g).padEnd(14)} ${f(s).padEnd(14)} ` +
      `(${g ? g.intervalMs.toFixed(1) : "-"} / ${s ? s.intervalMs.toFixed(1) : "-"})`);
  }
}
console.log(`\nframes over 16.7 ms through menu -> Loading -> every scene (${result.tours[0]?.frames.length} frames), then a turn 1280x800 -> 800x1280 -> 1280x800:`);
console.log("scale  decoder   tour: over (own time over, i.e. not waiting in WebGL uploads)   turn: over, longest");
for (const t of result.tours) {
  const own = t.over.filter((f) => f.cpu - f.upload > 16.7);
  const arrivals = own.filter((f) => f.frame === 0).length;
  console.log(`${String(t.scale).padEnd(6)} ${t.decoder.padEnd(9)} ${String(t.over.length).padStart(3)} (${own.length}: ${arrivals} arrival frames, ` +
    `${own.length - arrivals} others)   ${String(t.turnOver.length).padStart(3)}, ${t.turnMax.toFixed(0)} ms`);
  for (const f of t.over) console.log(`         ${f.scene} frame ${f.frame}: ${f.cpu.toFixed(1)} ms (${f.upload.toFixed(1)} in uploads)`);
}
console.log(`first frame after a cold load: median ${median(result.coldLoad).toFixed(0)} ms (${result.coldLoad.map((x) => x.toFixed(0)).join(", ")})`);
console.log(`transfer as served: ${mb(result.transfer.bytes)}`);
console.log(`memory after every scene: wasm heap ${mb(result.memory.wasmHeapBytes)} + JS heap ${mb(result.memory.jsHeapTotalBytes)} = ${mb(result.memory.totalBytes)}`);
