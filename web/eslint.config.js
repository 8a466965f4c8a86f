import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// Import boundaries, checked as tools/check_layers.py checks the native side's layers. A
// file's list below replaces any earlier list for it, so each block names all of its own.
const testCode = ['src/test/**', 'src/**/*.test.{ts,tsx}', 'src/**/*.testing.{ts,tsx}'];
const testModule = {
  regex: '(^|/)test(/|$)|\\.test(ing)?$|^vitest(/|$)',
  message: 'Production code imports no test code: test-only modules live under src/test/, out of the bundle.',
};
const bridge = {
  regex: '(^|/)bridge(/|$)',
  message: 'A screen reaches the native side only through useBackend() of state/; pure helpers live in records/.',
};
// From a screen's folder, `..` is screens/: what it reaches there is the shared homes (game/,
// progress/, scene/) and the files beside them, never another screen's folder or the index.
const otherScreen = {
  regex: '^\\.\\.(/(?!\\.\\./|(game|progress|scene)/|(Icon|props|dragRegion)$).*)?$|(^|/)screens(/|$)',
  message:
    "A screen imports no other screen's folder: a part two screens share lives in a shared home " +
    '(screens/game/, screens/progress/, screens/scene/).',
};
const restrict = (...patterns) => ({ rules: { 'no-restricted-imports': ['error', { patterns }] } });
// The blocks for production files and for the tests among `files`.
const boundary = (files, production, tests) => [
  { files: [files], ignores: testCode, ...restrict(...production) },
  { files: testCode.map((test) => [files, test]), ...restrict(...tests) },
];

export default tseslint.config(
  { ignores: ['node_modules'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  reactHooks.configs.flat['recommended-latest'],
  {
    languageOptions: { globals: { ...globals.browser } },
    rules: {
      // A leading underscore names what a signature or a destructuring must hold but the code
      // does not use (an interface's argument, a key taken out of a copy).
      '@typescript-eslint/no-unused-vars': [
        'error',
        { argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrorsIgnorePattern: '^_' },
      ],
    },
  },
  {
    // Web addresses are cleaned of C0 control characters as browsers clean them, so this
    // pattern matches control characters on purpose.
    files: ['src/bridge/webAddress.ts'],
    rules: { 'no-control-regex': 'off' },
  },
  { files: ['src/**'], ignores: testCode, ...restrict(testModule) },
  ...boundary('src/screens/**', [testModule, bridge], [bridge]),
  ...boundary('src/screens/*/**', [testModule, bridge, otherScreen], [bridge, otherScreen]),
  {
    files: ['*.config.{ts,js}'],
    languageOptions: { globals: { ...globals.node } },
  },
);
