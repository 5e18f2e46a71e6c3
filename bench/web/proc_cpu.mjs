// CPU time of a process and all its descendants, from /proc: what a browser
// costs is spread over its browser, GPU, network and renderer processes.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

const TICKS = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;

function stats() {
  const all = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let text;
    try {
      text = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue; // gone meanwhile
    }
    // The command name may hold spaces and brackets: fields count from the last ')'.
    const f = text.slice(text.lastIndexOf(')') + 2).split(' ');
    // From field 3 (state) on: ppid is field 4, utime..cstime fields 14 to 17.
    const [ppid, utime, stime, cutime, cstime] = [f[1], f[11], f[12], f[13], f[14]].map(Number);
    all.set(Number(name), { ppid, ticks: utime + stime + cutime + cstime });
  }
  return all;
}

// Seconds of CPU used so far by root and its descendants. The children's
// times that a parent has reaped count too, so that a process ending between
// two readings neither vanishes nor counts twice.
export function treeSeconds(root) {
  const all = stats();
  const children = new Map();
  for (const [pid, { ppid }] of all) {
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(pid);
  }
  let ticks = 0;
  const todo = [root];
  while (todo.length) {
    const pid = todo.pop();
    ticks += all.get(pid)?.ticks ?? 0;
    todo.push(...(children.get(pid) ?? []));
  }
  return ticks / TICKS;
}
