export { ApiError } from './ApiError';
export {
  fetchOwnedGames,
  fetchProviders,
  refreshSession,
  register,
  requestPasswordReset,
  signIn,
  signOut,
  type Registration,
} from './accountClient';
export { startDeviceSignIn, type DeviceSignIn } from './deviceSignIn';
export { sameServer, trimServerUrl } from './serverUrl';
export {
  clearSession,
  loadSession,
  removeLegacyKeys,
  saveSession,
  sessionToken,
  storedUser,
  watchSession,
  type SessionRecord,
  type StoredSession,
} from './storedSession';
export type { AccountUser } from '../records/readAccountUser';
export type { OwnedGames } from '../records/readOwnedGames';
export type { Provider, Providers } from '../records/readProviders';
