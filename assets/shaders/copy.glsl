// Copies an image unchanged: the frame's way to the screen when an effect cannot run.
//# pass 0 copy
in vec2 uv;
out vec4 fragColor;
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, uv); }
