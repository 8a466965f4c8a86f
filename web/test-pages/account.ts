// Hands the account client to the Chromium tests. As in the launcher's page, the API
// server's address comes from the backend's settings and the legacy keys go at load.
import * as account from '../src/account';
import { backend } from '../src/bridge';

declare global {
  interface Window {
    accountUnderTest?: { account: typeof account; serverUrl: () => Promise<string> };
  }
}

account.removeLegacyKeys();
window.accountUnderTest = { account, serverUrl: async () => (await backend.getSettings()).serverUrl };
