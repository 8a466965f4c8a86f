// The harness's own promise: a test that hangs is stopped by its watchdog and fails by its
// name, telling where its screenshot and console were left and what the page said last.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { describe } from 'node:test';

import { useChromium } from '../lib/harness.js';

describe('the harness', () => {
  const group = useChromium('harness');

  group.test('a test still waiting at its limit fails by its name, with its screenshot, its console and the last lines said', async () => {
    const name = 'waits for an element that never comes';
    const stuck = group.run(name, async ({ page }) => {
      await page.evaluate(() => console.log('the last thing the page said'));
      await page.locator('#never').waitFor({ timeout: 0 });
    }, 8_000);

    await assert.rejects(stuck, (error) => {
      const lines = error.message.split('\n');
      assert.equal(lines[0], `test "${name}" failed: timed out after 8000 ms: the watchdog stopped test "${name}"`);
      const left = lines.filter((line) => line.startsWith('  left ')).map((line) => line.slice('  left '.length));
      assert.deepEqual(left.map((file) => file.replace(/^.*\//, '')), [
        'interface-harness--waits-for-an-element-that-never-comes.png',
        'interface-harness--waits-for-an-element-that-never-comes.console.txt',
      ]);
      assert.ok(left.every((file) => existsSync(file)), `${left} exist`);
      assert.match(readFileSync(left[1], 'utf8'), /\n--- console ---\nlog: the last thing the page said\n/);
      assert.deepEqual(lines.slice(-2), ["  the last line of the page's console:", '    log: the last thing the page said']);
      assert.match(error.cause.message, /the watchdog stopped test/);
      return true;
    });
  });
});
