import { renderToString } from 'vite-app-runtime';
import { App } from './App';

export function renderPage(): string {
  return renderToString(() => <App />);
}
