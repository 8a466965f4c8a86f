import { sampleGames } from '../../bridge/previewSamples';
import type { Game } from '../../records/types';

const accents = ['#ff5d73', '#5ee6b0', '#ffb627'];

// The hero's covers: the first preview games, in colours of their own, with nothing but
// what the drawing needs.
export const heroCovers: Game[] = sampleGames.slice(0, accents.length).map((game, i) => ({
  id: game.id,
  title: game.title,
  tagline: '',
  description: '',
  developer: 'Quillmarsh Studio',
  genre: '',
  accent: accents[i]!,
  latestVersion: '',
  sizeBytes: 0,
  releaseNotes: '',
  updatedAt: '',
  coverUrl: '',
  heroUrl: '',
}));
