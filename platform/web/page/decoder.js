// The game's pictures decoded by the browser's own image decoder, off the page's main thread.
// Loaded twice: by the page (before game.js), where it makes window.PlayhouseDecoder, the pool
// the game's texture cache hands its pictures to; and as each of the pool's workers, which decode
// a PNG (createImageBitmap, resampled there to the size asked for), read its pixels back from an
// OffscreenCanvas and send them over as the game's texture format (B, G, R, A bytes: ARGB8888)
// with whether every pixel is opaque. The main thread only copies the pixels into the game's heap
// and uploads them.
"use strict";
if (typeof WorkerGlobalScope !== "undefined" && self instanceof WorkerGlobalScope) {
  // --- a worker: one picture at a time
  self.onmessage = async (event) => {
    const {job, bytes, width, height} = event.data;
    if (typeof OffscreenCanvas === "undefined" || typeof createImageBitmap === "undefined") {
      self.postMessage({job, error: "this browser's workers cannot decode pictures", unsupported: true});
      return;
    }
    try {
      const options = {premultiplyAlpha: "none", colorSpaceConversion: "none"};
      if (width > 0 && height > 0) Object.assign(options, {resizeWidth: width, resizeHeight: height, resizeQuality: "high"});
      const bitmap = await createImageBitmap(new Blob([bytes], {type: "image/png"}), options);
      const w = bitmap.width, h = bitmap.height;
      const context = new OffscreenCanvas(w, h).getContext("2d", {willReadFrequently: true});
      context.drawImage(bitmap, 0, 0);
      bitmap.close();
      const rgba = context.getImageData(0, 0, w, h).data;
      // R, G, B, A bytes (0xAABBGGRR read as one little-endian word) to B, G, R, A (0xAARRGGBB).
      const px = new Uint32Array(rgba.buffer, rgba.byteOffset, w * h);
      let opaque = true;
      for (let i = 0; i < px.length; ++i) {
        const v = px[i];
        if (v < 0xff000000) opaque = false;
        px[i] = (v & 0xff00ff00) | ((v & 0xff) << 16) | ((v >>> 16) & 0xff);
      }
      self.postMessage({job, width: w, height: h, opaque, pixels: rgba.buffer}, [rgba.buffer]);
    } catch (e) {
      self.postMessage({job, error: String((e && e.message) || e)});
    }
  };
} else {
  // --- the page: the pool
  /// `read(file)` gives a file's bytes (a Uint8Array of its own); `workers` decode at once. At most
  /// `held` pictures are decoding or wait for the game to take them (each can be megabytes): the
  /// workers get no more until the game has taken some.
  window.PlayhouseDecoder = class {
    constructor(read, workers, script, held = 6) {
      this.read = read;
      this.held = Math.max(held, workers);
      this.queue = [];  // jobs not yet given to a worker, in the order asked
      this.done = [];   // finished jobs, in the order they finished
      this.working = 0;
      this.next = 1;
      this.broken = false;
      this.dropped = new Set();  // jobs a worker still decodes that are no longer wanted
      this.decoded = 0;          // pictures the workers decoded (for the page's tests)
      this.workers = [];
      for (let i = 0; i < workers; ++i) {
        const worker = new Worker(script);
        worker.busy = null;
        worker.onmessage = (e) => this.finished(worker, e.data);
        // A worker that cannot start (or dies) fails its picture and the pool: the game then
        // decodes the rest itself.
        worker.onerror = (e) => {
          if (e.preventDefault) e.preventDefault();
          console.warn("playhouse: the picture decoder worker failed (" + (e.message || "no message") + "): pictures decode on the page");
          this.broken = true;
          if (worker.busy) this.finished(worker, {job: worker.busy.job, error: "the decoder worker failed"});
          for (const job of this.queue.splice(0)) this.done.push({job: job.job, error: "the decoder worker failed"});
        };
        this.workers.push(worker);
      }
    }
    /// Asks for `file` at `width` x `height` (0 x 0: its own size); the job's number.
    start(file, width, height) {
      const job = this.next++;
      if (this.broken) {
        this.done.push({job, error: "no decoder worker"});
      } else {
        this.queue.push({job, file, width, height});
        this.pump();
      }
      return job;
    }
    /// The oldest finished job ({job, width, height, opaque, pixels} or {job, error}), or null.
    take() {
      const d = this.done.shift() || null;
      if (d) this.pump();
      return d;
    }
    /// Forgets every job (the pictures asked for are no longer wanted).
    clear() {
      this.queue.length = 0;
      this.done.length = 0;
      for (const w of this.workers) if (w.busy) this.dropped.add(w.busy.job);
    }
    pending() { return this.queue.length + this.done.length + this.working; }
    finished(worker, result) {
      if (!worker.busy || worker.busy.job !== result.job) return;
      worker.busy = null;
      --this.working;
      if (result.pixels) ++this.decoded;
      if (result.unsupported && !this.broken) {
        console.warn("playhouse: " + result.error + ": pictures decode on the page");
        this.broken = true;
        for (const job of this.queue.splice(0)) this.done.push({job: job.job, error: result.error});
      }
      if (!this.dropped.delete(result.job)) this.done.push(result);
      this.pump();
    }
    pump() {
      while (!this.broken && this.queue.length && this.done.length + this.working < this.held) {
        const worker = this.workers.find((w) => !w.busy);
        if (!worker) return;
        const job = this.queue.shift();
        let bytes;
        try {
          bytes = this.read(job.file);
        } catch (e) {
          this.done.push({job: job.job, error: "cannot read " + job.file});
          continue;
        }
        worker.busy = job;
        ++this.working;
        worker.postMessage({job: job.job, bytes, width: job.width, height: job.height}, [bytes.buffer]);
      }
    }
  };
}
