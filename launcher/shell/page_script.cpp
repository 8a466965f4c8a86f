/*
 * Builds the page's side of the IPC: a script for calls and listeners, and a small function body
 * that brings events in. invoke() posts the key, name and arguments, then reads the answer out of
 * the rejection, where ok chooses between returning the value and throwing the error. listen()
 * gets its id through invoke() and files the handler under event and id, in the map that deliver()
 * reads. deliver() walks a copy of the handlers, so one may unlisten during delivery, and parses
 * the payload anew for each, so none sees another's changes.
 */
#include "shell/page_script.h"

namespace qm::shell {

namespace {

// Everything the script needs is captured before any page script runs, so a page that replaces
// JSON.parse or the message handler later cannot intercept the key or the answers.
constexpr std::string_view kIpcScript = R"js((() => {
  'use strict';
  const key = '@KEY@';
  const handler = window.webkit.messageHandlers.@HANDLER@;
  const post = handler.postMessage.bind(handler);
  const parse = JSON.parse;
  const listeners = new Map();

  const text = (error) =>
    typeof error === 'string' ? error : String(error && error.message ? error.message : error);

  // The shell answers as the reply's text, {ok, value} or {ok, error} in JSON, which the web
  // view hands over as the message of a rejection; any other rejection is the web view's own.
  const answerIn = (error) => {
    if (error === null || typeof error !== 'object' || typeof error.message !== 'string') return null;
    try {
      const answer = parse(error.message);
      return answer !== null && typeof answer === 'object' && typeof answer.ok === 'boolean' ? answer : null;
    } catch {
      return null;
    }
  };

  function invoke(name, args) {
    return new Promise((resolve) => {
      resolve(post({ key, name: String(name), args: args === undefined ? {} : args }));
    }).then(
      () => {
        throw 'The call was dropped without an answer';
      },
      (error) => {
        const answer = answerIn(error);
        if (answer === null) throw text(error);
        if (answer.ok) return answer.value;
        throw answer.error;
      });
  }

  async function listen(event, handler) {
    if (typeof handler !== 'function') throw 'listen needs a handler function';
    event = String(event);
    const id = await invoke('event:listen', { event });
    let handlers = listeners.get(event);
    if (!handlers) listeners.set(event, (handlers = new Map()));
    handlers.set(id, handler);
    let listening = true;
    return () => {
      if (!listening) return Promise.resolve(null);
      listening = false;
      handlers.delete(id);
      if (handlers.size === 0 && listeners.get(event) === handlers) listeners.delete(event);
      return invoke('event:unlisten', { event, id });
    };
  }

  function deliver(event, payload) {
    const handlers = listeners.get(event);
    if (!handlers) return;
    for (const handler of [...handlers.values()]) {
      try {
        handler(parse(payload));
      } catch (error) {
        console.error(error);
      }
    }
  }

  const fixed = { writable: false, configurable: false, enumerable: false };
  Object.defineProperty(window, '__QUILLMARSH_IPC__', { ...fixed, value: Object.freeze({ invoke, listen }) });
  Object.defineProperty(window, '__QUILLMARSH_DELIVER__', { ...fixed, value: deliver });
})();
)js";

// The type check lets an event pass silently in a document where the IPC script has not run.
constexpr std::string_view kDeliveryBody =
    "const deliver = window.__QUILLMARSH_DELIVER__;\n"
    "if (typeof deliver === 'function') deliver(event, payload);\n";

// Replaces the first occurrence only, and the placeholder must be present: otherwise find() gives
// npos and text.replace() throws std::out_of_range.
void replace(std::string& text, std::string_view placeholder, std::string_view value) {
    auto at = text.find(placeholder);
    text.replace(at, placeholder.size(), value);
}

}  // namespace

std::string ipc_page_script(const IpcKey& key) {
    std::string script(kIpcScript);
    // Both values are fixed characters (hex digits, a plain name): nothing the page controls.
    replace(script, "@KEY@", key.text());
    // The name lands in a property access, so it must be a valid JavaScript identifier:
    // messageHandlers.@HANDLER@ becomes messageHandlers.quillmarsh.
    replace(script, "@HANDLER@", kMessageHandlerName);
    return script;
}

// The text is the same for every event, since event and payload arrive as arguments; quotes or
// line breaks in a payload therefore need no escaping here.
std::string_view event_delivery_body() { return kDeliveryBody; }

}  // namespace qm::shell
