#version 100
precision mediump float;

varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;

uniform sampler2D u_texture;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    float luma = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(luma, luma, luma, texel.a) * v_color;
}
