import { render } from 'vite-app-runtime';
import { App } from './App';

render(() => <App />, document.getElementById('app')!);
