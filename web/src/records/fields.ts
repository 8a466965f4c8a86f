// Field readers for JSON that arrives from outside. Each gives the empty value of its kind
// when the field holds something else, so a screen never meets an object where it
// expects text.

export type JsonObject = Readonly<Record<string, unknown>>;

export function isObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// Only the object's own keys count: a plain object would otherwise answer "constructor"
// or "toString" from its prototype.
export function field(record: JsonObject, key: string): unknown {
  return Object.hasOwn(record, key) ? record[key] : undefined;
}

export function textField(record: JsonObject, key: string): string {
  const value = field(record, key);
  return typeof value === 'string' ? value : '';
}

export function numberField(record: JsonObject, key: string): number {
  const value = field(record, key);
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

export function listOf(value: unknown): readonly unknown[] {
  return Array.isArray(value) ? value : [];
}
