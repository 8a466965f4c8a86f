// The cover art and the season's decorations on one page, started as the launcher's page
// starts them: the season decided when the script loads and the root class set from it.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import {
  applySeasonClass,
  CoverArt,
  FestiveBanner,
  FestiveLights,
  festiveSeason,
  reducedMotion,
  SnowCanvas,
  SnowSwitch,
  WinterHills,
} from '../src/art';
import './festive.css';

// Three drawn covers: three, four and five stripes; one, two and three title lines.
const coverFixtures = [
  { id: 'abc', title: 'Lanternfall', accent: '#1aa3ff', coverUrl: '' },
  { id: 'tidewright', title: 'Tide Wright', accent: '#f7cd6b', coverUrl: '' },
  { id: 'moss-harbor', title: 'The Long Road to Moss Harbor', accent: '#2bb673', coverUrl: '' },
];

declare global {
  interface Window {
    festiveUnderTest?: { festiveSeason: boolean; reducedMotion: boolean };
  }
}

applySeasonClass();
window.festiveUnderTest = { festiveSeason, reducedMotion };

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <header className="titlebar">
      <span>Quillmarsh</span>
      <SnowSwitch />
      <FestiveLights />
    </header>
    <div className="store-top">
      <WinterHills />
      <FestiveBanner />
    </div>
    <div className="covers">
      {coverFixtures.map((game) => (
        <CoverArt key={game.id} game={game} serverUrl="https://api.test" />
      ))}
    </div>
    <SnowCanvas />
  </StrictMode>,
);
