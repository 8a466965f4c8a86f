// The one style sheet, in the order its parts build on each other; the build joins them.
import './tokens.css';
import './base.css';
import './motion.css';
import './frame.css';
import './titlebar.css';
import './rail.css';
import './splash.css';
import './gate.css';
import './festive.css';
import './focus.css';
import './reduced-motion.css';
