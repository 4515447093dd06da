// Screenshots of the page at a phone's, a tablet's and a desktop's size (docs/screens/web_*.png),
// each at that device's pixel ratio and with touch where the device has it. Build the page first
// (bash scripts/web.sh). Usage: node tests/web/screens.mjs
import {join} from "node:path";
import {GamePage, launch, root, serve, site} from "./lib.mjs";

const devices = [
  {name: "phone", width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true},
  {name: "tablet", width: 1180, height: 820, deviceScaleFactor: 2, hasTouch: true, isMobile: true},
  {name: "desktop", width: 1920, height: 1080, deviceScaleFactor: 1, hasTouch: false, isMobile: false},
];
const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch();
try {
  for (const d of devices) {
    const context = await browser.newContext({viewport: {width: d.width, height: d.height},
      deviceScaleFactor: d.deviceScaleFactor, hasTouch: d.hasTouch, isMobile: d.isMobile});
    const game = await GamePage.open(context);
    // From the menu through the loading screen, as a child goes: the pictures are those the
    // page's decoder workers made.
    await game.page.goto(url);
    await game.until("the first frame", async () => (await game.info())?.frames > 0, 30000);
    for (const [scene, file] of [["2.Exterior", `web_${d.name}.png`], ["3.KitchenLiving", `web_${d.name}_kitchen.png`]]) {
      await game.page.evaluate((s) => { const n = Module.allocateUTF8(s); Module._playhouse_goto(n); Module._free(n); }, scene);
      await game.until("the scene", async () => (await game.scene()) === scene, 30000);
      await game.frames(90);
      await game.page.screenshot({path: join(root, "docs/screens", file)});
      const info = await game.info();
      console.log(`${file}: ${d.width}x${d.height} at ${d.deviceScaleFactor}x, canvas ${info.canvas.join("x")}, ${info.renderer}`);
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
