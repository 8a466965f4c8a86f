import type { ShellBridge } from './bridge';
import { useInvoke, type CallState } from './useInvoke';

function shown(state: CallState): string {
  switch (state.status) {
    case 'pending':
      return '…';
    case 'answered':
      return typeof state.value === 'string' ? state.value : JSON.stringify(state.value, null, 2);
    case 'rejected':
      return `Error: ${state.error}`;
  }
}

// What the native side answers: the application version and one launcher command.
export function ShellStatus({ bridge }: { bridge: ShellBridge }) {
  const version = useInvoke(bridge, 'app:version');
  const settings = useInvoke(bridge, 'get_settings');
  return (
    <dl className="status">
      <dt>Version</dt>
      <dd data-testid="version">{shown(version)}</dd>
      <dt>get_settings</dt>
      <dd>
        <pre data-testid="settings" className={settings.status}>
          {shown(settings)}
        </pre>
      </dd>
    </dl>
  );
}
