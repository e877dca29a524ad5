// For Orvane's end-to-end tests only, the module form for GNOME 45 and
// later (the script form is in ../42): leaves the overview, which a
// headless Shell starts in and whose search entry takes the keys typed,
// lets the tests use Eval, and publishes the Shell's input sources as
// `orvaneTestKeyboard` for it.
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import * as Keyboard from 'resource:///org/gnome/shell/ui/status/keyboard.js';

export default class TestHelper extends Extension {
    enable() {
        global.context.unsafe_mode = true;
        globalThis.orvaneTestKeyboard = Keyboard;
        if (Main.layoutManager._startingUp)
            this._startup = Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
        else
            Main.overview.hide();
    }

    disable() {
        if (this._startup)
            Main.layoutManager.disconnect(this._startup);
        this._startup = 0;
        delete globalThis.orvaneTestKeyboard;
        global.context.unsafe_mode = false;
    }
}
