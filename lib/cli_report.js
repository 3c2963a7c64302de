'use strict';
// What jsxc prints on stderr: errors as "file:line:column: message" with their code frame, other
// problems as "path: text", and the summary line. Colour only where asked for.

// Control characters of a file name are shown as escapes: a name can hold a newline or an escape
// sequence, and neither may reach the terminal as it is.
function shownPath(name) {
  return String(name).replace(/[\x00-\x1f\x7f-\x9f]/g, (c) => {
    if (c === '\n') return '\\n';
    if (c === '\t') return '\\t';
    return `\\x${c.charCodeAt(0).toString(16).padStart(2, '0')}`;
  });
}

// NO_COLOR (any non-empty value) and --no-color turn colour off, --color turns it on; otherwise
// colour goes to a terminal only.
function wantsColor(flag, stream, env) {
  if (flag !== undefined) return flag;
  if (env.NO_COLOR !== undefined && env.NO_COLOR !== '') return false;
  return Boolean(stream.isTTY);
}

const STYLES = { bold: [1, 22], dim: [2, 22], red: [31, 39], green: [32, 39] };

class Reporter {
  constructor(stream, color) {
    this.stream = stream;
    this.color = color;
  }

  paint(style, text) {
    if (!this.color) return text;
    const [on, off] = STYLES[style];
    return `\x1b[${on}m${text}\x1b[${off}m`;
  }

  // A thrown compiler error: its place, its message, its frame.
  compileError(file, error) {
    const name = shownPath(error.filename ?? file);
    const where = error.loc ? `${name}:${error.loc.line}:${error.loc.column}` : name;
    let text = `${this.paint('bold', `${where}:`)} ${this.paint('red', String(error.message))}\n`;
    if (typeof error.frame === 'string' && error.frame !== '') text += this.frame(error.frame) + '\n';
    this.stream.write(text);
  }

  // The frame as the compiler made it, with the marked line and the caret in colour.
  frame(frame) {
    if (!this.color) return frame;
    return frame
      .split('\n')
      .map((line) => {
        const bar = line.indexOf(' |');
        if (bar < 0) return line;
        const gutter = line.slice(0, bar + 2);
        const rest = line.slice(bar + 2);
        if (gutter.startsWith('>')) return this.paint('red', '>') + this.paint('dim', gutter.slice(1)) + rest;
        if (/^ *\^$/.test(rest)) return this.paint('dim', gutter) + this.paint('red', rest);
        return this.paint('dim', gutter) + rest;
      })
      .join('\n');
  }

  // A problem that is no compiler error: a missing input, an unreadable folder, a refused write.
  problem(where, text) {
    this.stream.write(`${this.paint('bold', `${shownPath(where)}:`)} ${this.paint('red', text)}\n`);
  }

  summary(compiled, failed, ms) {
    let text = `${compiled} ${compiled === 1 ? 'file' : 'files'} compiled`;
    if (failed > 0) text += `, ${failed} failed`;
    text += ` in ${Math.round(ms)} ms`;
    this.stream.write(this.paint(failed > 0 ? 'red' : 'green', text) + '\n');
  }
}

module.exports = { Reporter, wantsColor, shownPath };
