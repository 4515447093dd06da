// What the page's tests and benchmarks share: the local server, Debian's chromium driven by
// playwright-core (installed by scripts/web.sh in build-web/deps/node), and the game's own
// exports (window.playhouse: its state dump, its figures, where an object is on the screen).
import {execFileSync} from "node:child_process";
import {existsSync, mkdirSync} from "node:fs";
import {createRequire} from "node:module";
import {dirname, join, resolve} from "node:path";
import {fileURLToPath} from "node:url";

export const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const site = join(root, "build-web/site");
const require = createRequire(join(root, "build-web/deps/node/package.json"));
export const {chromium} = require("playwright-core");
export {serve} from "../../platform/web/page/serve.mjs";

/// The chromium on PATH (or $CHROMIUM).
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (scripts/web.sh installs Debian's)");
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // WebGL through SwiftShader (no GPU here); no background traffic to the closed network.
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
      "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
      "--disable-quic", "--autoplay-policy=user-gesture-required"],
  });
}

export function shots(name) {
  const dir = join(root, "build-web", name);
  mkdirSync(dir, {recursive: true});
  return dir;
}

/// A game page with touch helpers that go through the browser's own touch events.
export class GamePage {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.logs = [];
    page.on("console", (m) => this.logs.push(m.text()));
    page.on("pageerror", (e) => this.logs.push("page error: " + e.message));
  }
  static async open(context) {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    return new GamePage(page, cdp);
  }
  info() { return this.page.evaluate(() => window.playhouse && window.playhouse.info()); }
  state() { return this.page.evaluate(() => window.playhouse.state()); }
  async scene() { const s = await this.state(); return s && s.scene ? s.scene.name : null; }
  object(state, path) { return state.objects.find((o) => o.path === path || o.name === path); }
  /// Waits until `check(info)` holds (polled every 50 ms); throws after `ms`.
  async until(what, check, ms = 15000) {
    const t0 = Date.now();
    for (;;) {
      const v = await check().catch(() => false);
      if (v) return v;
      if (Date.now() - t0 > ms) throw new Error(`timed out waiting for ${what}\n${this.logs.slice(-15).join("\n")}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  async frames(n) {
    const start = (await this.info()).frames;
    await this.until(`${n} frames`, async () => (await this.info()).frames >= start + n);
  }
  async untilScene(name, ms = 20000) {
    await this.until(`scene ${name}`, async () => (await this.scene()) === name, ms);
  }
  /// The CSS point of the active object named (or at the path) `name`, or null.
  async where(name) {
    return this.page.evaluate((n) => {
      const name = Module.allocateUTF8(n);
      const text = Module.UTF8ToString(Module._playhouse_where(name));
      Module._free(name);
      const p = JSON.parse(text);
      if (!p) return null;
      const c = document.getElementById("canvas");
      return {x: p.x * c.clientWidth / p.w, y: (p.h - p.y) * c.clientHeight / p.h};
    }, name);
  }
  async touch(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", {type, touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: p.id ?? i}))});
  }
  async tap(name) {
    const p = typeof name === "string" ? await this.where(name) : name;
    if (!p) throw new Error(`nothing named ${name} on the screen`);
    await this.touch("touchStart", [p]);
    await this.frames(3);
    await this.touch("touchEnd", []);
    await this.frames(3);
    return p;
  }
  /// One finger from `from` to `to` in `steps` moves, a frame or so apart.
  async drag(from, to, steps = 20) {
    await this.touch("touchStart", [from]);
    await this.frames(3);
    for (let i = 1; i <= steps; ++i) {
      const k = i / steps;
      await this.touch("touchMove", [{x: from.x + (to.x - from.x) * k, y: from.y + (to.y - from.y) * k}]);
      await this.frames(1);
    }
    await this.frames(3);
    await this.touch("touchEnd", []);
  }
  readFile(path) {
    return this.page.evaluate((p) => { try { return FS.readFile(p, {encoding: "utf8"}); } catch (e) { return null; } }, path);
  }
}

/// Goes through `scenes` in one page as the doors do (each through the loading screen), `settle`
/// frames in each, and returns every frame from the first change on: {scene, cpu, interval, upload}
/// (the CPU milliseconds of the game's frame, the time since the frame before and how much of the
/// frame went to WebGL's texture uploads), read from the game's own frame times.
export async function tour(game, scenes, settle = 120) {
  const frames = [];
  const take = async () => {
    const t = await game.page.evaluate(() => window.playhouse.frameTimes());
    let at = 0, scene = frames.length ? frames[frames.length - 1].scene : null;
    for (let i = 0; i < t.cpu.length; ++i) {
      while (at < t.scenes.length && t.scenes[at][0] <= i) scene = t.scenes[at++][1];
      frames.push({scene, cpu: t.cpu[i], interval: t.interval[i], upload: t.upload[i]});
    }
  };
  await game.page.evaluate(() => window.playhouse.frameTimes());  // what came before goes
  for (const scene of scenes) {
    await game.page.evaluate((s) => { const n = Module.allocateUTF8(s); Module._playhouse_goto(n); Module._free(n); }, scene);
    await game.untilScene(scene, 30000);
    await game.frames(settle);
    await take();
  }
  return frames;
}

/// Frames of a tour over `budget` milliseconds of CPU time, each with where it was: the scene and
/// how many frames into that scene's visit.
export function overBudget(frames, budget) {
  const over = [];
  let since = 0;
  for (let i = 0; i < frames.length; ++i) {
    since = i > 0 && frames[i - 1].scene === frames[i].scene ? since + 1 : 0;
    const f = frames[i];
    if (f.cpu > budget) over.push({scene: f.scene, frame: since, cpu: f.cpu, upload: f.upload, interval: f.interval});
  }
  return over;
}
