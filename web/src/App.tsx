import { useState } from 'react';
import { shellBridge } from './bridge';
import { ShellStatus } from './ShellStatus';

export function App() {
  // The shell injects its bridge before any page script runs, so one look is enough.
  const [bridge] = useState(shellBridge);
  return (
    <main className="scaffold">
      <h1>Quillmarsh Launcher</h1>
      {bridge ? (
        <ShellStatus bridge={bridge} />
      ) : (
        <p data-testid="outside">This page runs outside the launcher: there is no shell to answer it.</p>
      )}
    </main>
  );
}
