// A cover is drawn from its game's id alone, so the same game looks the same in every run
// and on every machine: a fixed hash seeds a small fixed generator, never Math.random.

/** 32-bit FNV-1a over the UTF-16 code units of the text. */
export function fnv1a(text: string): number {
  let hash = 2166136261;
  for (let i = 0; i < text.length; i += 1) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash >>> 0;
}

/** Numbers in [0, 1) in steps of 0.0001, the same sequence for the same id. */
export function coverRandom(id: string): () => number {
  let state = fnv1a(id);
  return () => {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return (state % 10000) / 10000;
  };
}
