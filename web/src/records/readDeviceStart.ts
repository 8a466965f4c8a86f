import { field, isObject, numberField, textField } from './fields';

export interface DeviceStart {
  deviceCode: string;
  userCode: string;
  verificationUrlComplete: string;
  expiresIn: number;
  interval: number;
}

// RFC 8628 §3.2: a client that is told no interval polls every 5 seconds.
const defaultInterval = 5;

// The device start answer, or null when it lacks the code to show or the address to open.
export function readDeviceStart(answer: unknown): DeviceStart | null {
  if (!isObject(answer)) return null;
  const userCode = field(answer, 'userCode');
  const verificationUrlComplete = field(answer, 'verificationUrlComplete');
  if (typeof userCode !== 'string' || typeof verificationUrlComplete !== 'string') return null;
  const interval = field(answer, 'interval');
  return {
    deviceCode: textField(answer, 'deviceCode'),
    userCode,
    verificationUrlComplete,
    expiresIn: numberField(answer, 'expiresIn'),
    interval: typeof interval === 'number' && Number.isFinite(interval) ? interval : defaultInterval,
  };
}
