import { launchWebKit } from './lib/webkit.mjs';
import { serve } from './lib/server.mjs';
const t0 = Date.now(); const log = (...a) => console.log(((Date.now() - t0) / 1000).toFixed(1), ...a);
async function one(i) {
  const srv = await serve('../../build-web', { hold: ['/vessurin.wasm'] });
  const tab = await launchWebKit();
  await tab.resize(844, 390);
  await tab.goto(srv.url + '/'); log(i, 'goto returned');
  await srv.arrived('/vessurin.wasm'); log(i, 'arrived');
  const r = await Promise.race([tab.run(() => [document.readyState, document.getElementById('loading-bar').getAttribute('aria-valuenow')]), new Promise((r) => setTimeout(() => r('HUNG'), 15000))]);
  log(i, 'run', JSON.stringify(r), srv.requests.join(' '));
  srv.release('/vessurin.wasm');
  await srv.close(); await tab.close();
}
await Promise.all([one(1), one(2)]);
await Promise.all([one(3), one(4)]);
