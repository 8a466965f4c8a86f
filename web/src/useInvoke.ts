import { useEffect, useState } from 'react';
import { errorText, type ShellBridge } from './bridge';

export type CallState =
  | { status: 'pending' }
  | { status: 'answered'; value: unknown }
  | { status: 'rejected'; error: string };

// Calls one shell operation or command without arguments and follows its answer.
export function useInvoke(bridge: ShellBridge, name: string): CallState {
  const [state, setState] = useState<CallState>({ status: 'pending' });

  useEffect(() => {
    // An answer that arrives after unmount or after the call changed is no longer wanted.
    let wanted = true;
    setState({ status: 'pending' });
    // A promise constructor also catches an invoke that throws instead of rejecting.
    new Promise<unknown>((resolve) => resolve(bridge.invoke(name))).then(
      (value) => {
        if (wanted) setState({ status: 'answered', value });
      },
      (reason: unknown) => {
        if (wanted) setState({ status: 'rejected', error: errorText(reason) });
      },
    );
    return () => {
      wanted = false;
    };
  }, [bridge, name]);

  return state;
}
