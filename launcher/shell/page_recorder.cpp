/*
 * Holds the script that keeps a page's policy violations and errors in two arrays on window. The
 * properties cannot be reassigned, but the arrays behind them still grow as events arrive. Errors
 * are written with their stack where they have one, other values as JSON, or through String() when
 * JSON fails, as on a cycle. The wrapped console.error still calls the original.
 */
#include "shell/page_recorder.h"

namespace qm::shell {

namespace {

// Runs before the page's own scripts, so console.error is wrapped before anyone keeps a copy.
constexpr std::string_view kPageRecorder = R"js((() => {
  const violations = [];
  Object.defineProperty(window, '__QM_CSP_VIOLATIONS__', { value: violations });
  document.addEventListener('securitypolicyviolation', (event) => {
    violations.push({ directive: event.effectiveDirective || event.violatedDirective, blockedURI: event.blockedURI });
  });

  const errors = [];
  Object.defineProperty(window, '__QM_PAGE_ERRORS__', { value: errors });
  const describe = (value) => {
    if (value instanceof Error) return value.stack ? `${value.name}: ${value.message}\n${value.stack}` : String(value);
    if (typeof value === 'string') return value;
    try {
      return JSON.stringify(value) ?? String(value);
    } catch {
      return String(value);
    }
  };
  const record = (kind, message) => errors.push({ kind, message });
  window.addEventListener('error', (event) => {
    record('uncaught error', event.error !== undefined && event.error !== null ? describe(event.error)
      : `${event.message} (${event.filename}:${event.lineno}:${event.colno})`);
  });
  window.addEventListener('unhandledrejection', (event) => record('unhandled rejection', describe(event.reason)));
  const consoleError = console.error;
  console.error = function (...values) {
    record('console.error', values.map(describe).join(' '));
    return consoleError.apply(this, values);
  };
})();
)js";

}  // namespace

// As an example, console.error('a', {b: 1}) leaves {kind: 'console.error', message: 'a {"b":1}'}.
// The view points at a constant, so it stays valid for the whole run.
std::string_view page_recorder_script() { return kPageRecorder; }

}  // namespace qm::shell
