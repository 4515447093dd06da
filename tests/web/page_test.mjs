// The game in headless Chromium at a tablet's size (1280x800, touch): the page loads, the first
// frame draws, the page's decoder workers give the pictures SDL2_image gives, the first-start
// card takes a tap, a tap on play goes through the loading screen into the exterior, a finger
// carries the ball and it lands (a second finger meanwhile changes nothing), the gear opens and
// closes the settings, music off survives a reload (IndexedDB), Escape and the back gesture are
// the back key, on a 2x tablet every scene comes and the loading screen's frames stay short
// while the next scene's pictures load, the canvas follows a turn and a resize, the promotion
// list comes through fetch, and with the server stopped a second visit still starts (and
// decodes in its workers) from the service worker. Every
// check reads the game's own state dump; each step leaves a screenshot in build-web/web-test/.
// Run by scripts/test.sh after scripts/web.sh; alone: node tests/web/page_test.mjs
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import {existsSync, mkdtempSync, readFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {GamePage, launch, root, serve, shots, site, tour} from "./lib.mjs";

const out = shots("web-test");
let passed = 0, failed = 0, shot = 0;
const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch();
const context = await browser.newContext({viewport: {width: 1280, height: 800}, hasTouch: true, isMobile: false,
  deviceScaleFactor: 1});
let game = await GamePage.open(context);

async function step(name, fn) {
  try {
    const before = game.logs.length;
    await fn();
    const errors = game.logs.slice(before).filter((l) => l.startsWith("page error"));
    assert.deepEqual(errors, [], "the page threw");
    ++passed;
    console.log(`ok - ${name}`);
  } catch (e) {
    ++failed;
    console.log(`not ok - ${name}\n  ${String(e.stack || e).split("\n").join("\n  ")}`);
  }
  const file = join(out, `${String(++shot).padStart(2, "0")}-${name.replace(/[^a-z0-9]+/gi, "-").toLowerCase()}.png`);
  await game.page.screenshot({path: file}).catch(() => {});
}

const settingsPanel = "/Settings/PanelCanvas/Panel";
const active = (state, path) => { const o = game.object(state, path); return !!(o && o.activeInHierarchy); };

try {
  await step("the page loads and the first frame draws", async () => {
    await game.page.goto(url);
    await game.until("the first frame", async () => (await game.info())?.frames > 0, 30000);
    const info = await game.info();
    assert.equal(info.width, 1280);
    assert.equal(info.height, 800);
    assert.deepEqual(info.canvas, [1280, 800]);
    assert.equal(await game.scene(), "1.MainMenu");
  });

  await step("the page's decoder workers give the pictures the game would decode itself", async () => {
    // A see-through and an opaque picture, at their own size and resampled (as a density
    // variant is): the same size, opacity and colours (premultiplied means, within rounding) as
    // SDL2_image's decode on the page's main thread.
    const results = await game.page.evaluate(async (files) => {
      const pool = new PlayhouseDecoder((f) => FS.readFile(f), 1, "decoder.js");
      const decode = async (file, w, h) => {
        pool.start(file, w, h);
        for (let d; ; await new Promise((r) => setTimeout(r, 10))) if ((d = pool.take())) return d;
      };
      const means = (d) => {
        const px = new Uint8Array(d.pixels), sum = [0, 0, 0, 0];
        for (let i = 0; i < px.length; i += 4) {
          const a = px[i + 3];
          sum[0] += a, sum[1] += px[i + 2] * a / 255, sum[2] += px[i + 1] * a / 255, sum[3] += px[i] * a / 255;
        }
        return sum.map((v) => v / (d.width * d.height));
      };
      const out = [];
      for (const file of files) {
        const name = Module.allocateUTF8(file);
        const own = JSON.parse(Module.UTF8ToString(Module._playhouse_picture_means(name)));
        Module._free(name);
        const whole = await decode(file, 0, 0);
        const half = await decode(file, Math.round(own.w / 2), Math.round(own.h / 2));
        out.push({file, own, whole: {w: whole.width, h: whole.height, opaque: whole.opaque, mean: means(whole), error: whole.error},
          half: {w: half.width, h: half.height, opaque: half.opaque, mean: means(half)}});
      }
      pool.workers.forEach((w) => w.terminate());
      return out;
    }, ["/playhouse/built/art/exterior/house_left@128.png", "/playhouse/built/art/exterior/sky@128.png"]);
    for (const r of results) {
      assert.ok(r.own, `${r.file} reads`);
      assert.equal(r.whole.error, undefined, `${r.file}: ${r.whole.error}`);
      assert.deepEqual([r.whole.w, r.whole.h], [r.own.w, r.own.h], `${r.file}: its size`);
      assert.deepEqual([r.half.w, r.half.h], [Math.round(r.own.w / 2), Math.round(r.own.h / 2)], `${r.file}: the size asked for`);
      assert.equal(r.whole.opaque, r.own.mean[0] > 254.999, `${r.file}: opaque as its pixels are`);
      r.own.mean.forEach((v, c) => {
        assert.ok(Math.abs(r.whole.mean[c] - v) < 0.6, `${r.file}: channel ${"ARGB"[c]} ${r.whole.mean[c]} vs ${v}`);
        assert.ok(Math.abs(r.half.mean[c] - v) < 3, `${r.file}: resampled channel ${"ARGB"[c]} ${r.half.mean[c]} vs ${v}`);
      });
    }
    assert.ok(results.some((r) => r.whole.opaque) && results.some((r) => !r.whole.opaque), "one opaque, one see-through");
  });

  await step("the first-start card takes a tap and the sound starts with it", async () => {
    let s = await game.state();
    assert.ok(active(s, "/MenuCanvas/ConsentOverlay"), "the first-start card shows");
    await game.tap("Accept");
    await game.until("the card to go", async () => !active(await game.state(), "/MenuCanvas/ConsentOverlay"));
    await game.until("the sound to run", async () => (await game.info()).audio === "running", 5000);
  });

  await step("a tap on play reaches the loading screen, then the exterior", async () => {
    await game.tap("Play");
    await game.untilScene("Loading", 10000);
    await game.untilScene("2.Exterior", 20000);
    await game.frames(60);  // the curtain opens
  });

  await step("a finger carries the ball and it lands", async () => {
    await game.frames(30);
    const before = game.object(await game.state(), "Ball").position;
    const from = await game.where("Ball");
    await game.drag(from, {x: from.x + 220, y: from.y - 60});
    await game.frames(90);
    const a = game.object(await game.state(), "Ball").position;
    await game.frames(20);
    const b = game.object(await game.state(), "Ball").position;
    assert.ok(Math.abs(a[0] - before[0]) > 0.5, `the ball moved (${before} -> ${a})`);
    assert.ok(Math.hypot(b[0] - a[0], b[1] - a[1]) < 0.01, `the ball lies still (${a} -> ${b})`);
    assert.equal((await game.state()).process.game.ItemMover.selectedItem, null, "nothing is held");
  });

  await step("a second finger during a carry leaves nothing stuck", async () => {
    // Finger 0 carries the ball; finger 1 comes down on the lawn, moves and lifts again half way
    // (the play scenes take one finger at a time: the second is left out); finger 0 goes on and
    // lets go. The ball follows finger 0 only and lands; nothing is held.
    await game.page.evaluate(() => {
      window.fingersSeen = 0;
      document.addEventListener("touchstart", (e) => { window.fingersSeen = Math.max(window.fingersSeen, e.touches.length); }, true);
    });
    const before = game.object(await game.state(), "Ball").position;
    const from = await game.where("Ball");
    const to = {x: from.x - 200, y: from.y - 40};
    const at = (k) => ({x: from.x + (to.x - from.x) * k, y: from.y + (to.y - from.y) * k, id: 0});
    const second = (i) => ({x: 640 + i * 6, y: 700, id: 1});
    await game.touch("touchStart", [at(0)]);
    await game.frames(3);
    for (let i = 1; i <= 20; ++i) {
      const points = [at(i / 20)];
      if (i >= 5 && i < 12) points.push(second(i));
      // A finger that comes down is a touch start, one that lifts leaves the list.
      await game.touch(i === 5 ? "touchStart" : "touchMove", points);
      await game.frames(1);
      if (i === 8) {
        assert.equal(await game.page.evaluate(() => window.fingersSeen), 2, "two fingers on the page");
        assert.equal((await game.info()).touches, 1, "the game follows the first finger only");
        assert.notEqual((await game.state()).process.game.ItemMover.selectedItem, null, "the ball is held");
      }
    }
    await game.frames(3);
    await game.touch("touchEnd", []);
    await game.frames(90);
    const a = game.object(await game.state(), "Ball").position;
    await game.frames(20);
    const b = game.object(await game.state(), "Ball").position;
    assert.ok(a[0] < before[0] - 0.5, `the ball went the first finger's way (${before} -> ${a})`);
    assert.ok(Math.hypot(b[0] - a[0], b[1] - a[1]) < 0.01, `the ball lies still (${a} -> ${b})`);
    assert.equal((await game.state()).process.game.ItemMover.selectedItem, null, "nothing is held");
    assert.equal((await game.info()).touches, 0, "no finger left down");
  });

  await step("the gear opens the settings and the cross closes them", async () => {
    await game.tap("Gear");
    await game.until("the settings", async () => active(await game.state(), settingsPanel));
    await game.tap("Close");
    await game.until("the settings to close", async () => !active(await game.state(), settingsPanel));
  });

  await step("music off survives a reload", async () => {
    await game.tap("Gear");
    await game.until("the settings", async () => active(await game.state(), settingsPanel));
    const written = (await game.info()).writtenBack;
    await game.tap("Music");
    await game.until("Music=0 in the settings file", async () => /\nMusic=0\n/.test(await game.readFile("/data/settings.txt")));
    await game.until("the write-back", async () => { const i = await game.info(); return i.writtenBack > written && !i.writingBack; });
    await game.page.reload();
    await game.until("the first frame after the reload", async () => (await game.info())?.frames > 0, 30000);
    assert.match(await game.readFile("/data/settings.txt"), /\nMusic=0\n/);
    const s = await game.state();
    assert.ok(!active(s, "/MenuCanvas/ConsentOverlay"), "the consent is kept too");
    await game.frames(10);
  });

  await step("Escape and the back gesture are the back key", async () => {
    await game.page.goto(url + "?scene=3.KitchenLiving");
    await game.untilScene("3.KitchenLiving");
    await game.frames(20);
    await game.page.keyboard.press("Escape");
    await game.untilScene("2.Exterior", 20000);
    await game.frames(20);
    await game.page.goBack();  // the gesture's history step: the page stays, the game goes back
    await game.untilScene("1.MainMenu", 20000);
    assert.ok(game.page.url().startsWith(url), "still on the game's page");
  });

  await step("on a tablet at twice the pixels, every scene comes and the loading screen's frames stay short", async () => {
    // The game's own frame times through menu -> Loading -> every scene at 2560x1600 pixels. The
    // loading screen's frames decode the next scene's pictures ahead (a room's walls are 7 MB
    // each): in the page's workers, so they stay within the budget.
    // On the page's main thread the same frames took up to 45 ms, 6-7 of them over 16.7 ms. The
    // bound is loose for a shared machine: 20 ms, the time a frame waits for WebGL's GPU side
    // left out (here that side is a software rasteriser on the same busy processors), and two
    // frames may pass it.
    const tablet = await browser.newContext({viewport: {width: 1280, height: 800}, hasTouch: true, deviceScaleFactor: 2});
    const other = game;
    try {
      game = await GamePage.open(tablet);
      await game.page.goto(url + (process.env.PLAYHOUSE_WEB_DECODER ? `?decoder=${process.env.PLAYHOUSE_WEB_DECODER}` : ""));
      await game.until("the first frame", async () => (await game.info())?.frames > 0, 30000);
      assert.deepEqual((await game.info()).canvas, [2560, 1600]);
      await game.frames(30);
      const scenes = ["2.Exterior", "3.KitchenLiving", "4.BedRoom", "6.Garage", "7.Bathroom", "1.MainMenu"];
      const frames = await tour(game, scenes, 60);
      const said = game.logs.filter((l) => /Missing texture|not decoded by the page|decoder worker failed/.test(l));
      assert.deepEqual(said, [], "every picture of every scene came through the workers");
      const decoded = await game.page.evaluate(() => Module.playhouseDecoder ? Module.playhouseDecoder.decoded : 0);
      assert.ok(decoded >= 300, `the workers decoded the scenes' pictures (${decoded})`);
      // Leaving out the arrivals (their first frames build the scene).
      const loading = frames.filter((f, i) => f.scene === "Loading" && i > 0 && frames[i - 1].scene === "Loading");
      assert.ok(loading.length >= 6 * 20, `the loading screen ran (${loading.length} frames)`);
      const ms = (f) => `${f.cpu.toFixed(1)} ms (${f.upload.toFixed(1)} in uploads)`;
      const long = loading.filter((f) => f.cpu - f.upload > 20);
      console.log(`  loading screen: ${loading.length} frames, ${loading.filter((f) => f.cpu > 16.7).length} over 16.7 ms: ` +
        loading.filter((f) => f.cpu > 16.7).map(ms).join(", "));
      assert.ok(long.length <= 2, `frames over 20 ms while the pictures loaded: ${long.map(ms).join(", ")}`);
    } finally {
      await tablet.close();
      game = other;
    }
  });

  await step("the canvas follows a rotation and a resize at the device's pixels", async () => {
    for (const [w, h] of [[800, 1280], [1024, 600], [1280, 800]]) {
      await game.page.setViewportSize({width: w, height: h});
      await game.until(`the screen at ${w}x${h}`, async () => {
        const i = await game.info();
        return i.width === w && i.height === h && i.canvas[0] === w && i.canvas[1] === h;
      }, 10000);
      await game.frames(5);
      const s = await game.state();
      assert.deepEqual(s.screen, [w, h], "the game's screen follows");
    }
  });

  await step("the promotion list and its icons come through the browser's fetch, caps and checks kept", async () => {
    // The desktop build's local promotion server, on a port of its own (another origin).
    const promoserver = join(root, "build/tools/promoserver");
    assert.ok(existsSync(promoserver), "build/tools/promoserver is built");
    const portFile = join(mkdtempSync(join(tmpdir(), "promo-")), "port");
    const child = spawn(promoserver, ["--dir", join(root, "tools/promoserver/sample"), "--port", "0", "--port-file", portFile],
      {stdio: "ignore"});
    try {
      await game.until("the promotion server", async () => existsSync(portFile) && readFileSync(portFile, "utf8").trim());
      const base = `http://127.0.0.1:${readFileSync(portFile, "utf8").trim()}`;
      const stats = async () => (await fetch(`${base}/admin/stats`)).json();
      const mode = (m) => fetch(`${base}/admin/mode?set=${m}`);
      const visit = async () => {
        game.logs.length = 0;
        await game.page.goto(`${url}?promo=${encodeURIComponent(base + "/list.json")}`);
        await game.until("the first frame", async () => (await game.info())?.frames > 0, 30000);
      };
      await visit();
      await game.until("the list and every active icon", async () => {
        const s = await stats();
        return s.list >= 1 && s.icons >= 3;
      });
      await game.until("the list read", async () => game.logs.some((l) => /ServerIconAD: promotion list read: [1-9]/.test(l)));
      // A list over the cap is cut off (the body is read as it streams in), a redirect to ftp is refused.
      for (const [m, said] of [["huge", /promotion list not read \(.*over the cap/], ["redirect-ftp", /promotion list not read/]]) {
        await mode(m);
        await visit();
        await game.until(`the ${m} answer refused`, async () => game.logs.some((l) => said.test(l)));
      }
      await mode("ok");
    } finally {
      child.kill();
    }
  });

  await step("with the server stopped a second visit starts from the service worker", async () => {
    await game.until("the service worker", async () => (await game.info()).serviceWorker, 20000);
    await new Promise((r) => server.close(r));
    server.closeAllConnections?.();
    await game.page.close();
    game = await GamePage.open(context);
    await game.page.goto(url);
    await game.until("the first frame offline", async () => (await game.info())?.frames > 0, 30000);
    assert.equal(await game.scene(), "1.MainMenu");
    // The decoder workers' script came from the offline copy too.
    await game.until("the workers' first pictures", async () => game.page.evaluate(() => Module.playhouseDecoder.decoded > 0), 10000);
    assert.deepEqual(game.logs.filter((l) => /decoder worker failed|not decoded by the page/.test(l)), []);
  });
} finally {
  await browser.close();
  server.close();
}
console.log(`web: ${passed} passed, ${failed} failed (screenshots in build-web/web-test)`);
process.exit(failed ? 1 : 0);
