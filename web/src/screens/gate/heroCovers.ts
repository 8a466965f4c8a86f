import type { Game } from '../../records/types';

// The sign-in hero's covers, the gate's own: posters drawn from these ids and titles (no
// picture), each in a colour of its own.
export const heroCovers: Pick<Game, 'id' | 'title' | 'accent' | 'coverUrl'>[] = [
  { id: 'glasswing', title: 'Glasswing', accent: '#ff5d73', coverUrl: '' },
  { id: 'hollow-keep', title: 'Hollow Keep', accent: '#5ee6b0', coverUrl: '' },
  { id: 'paper-comets', title: 'Paper Comets', accent: '#ffb627', coverUrl: '' },
];
